# The engine's GoogleTest suite for each host, built by scripts/test-hosts:
#   make -f scripts/hosts.mk OUT=DIR REPOSITORY=DIR HOSTS="x86_64 aarch64 ..."
# For each host, GoogleTest from Debian's sources, the tests and engine/text
# once, and the engine's unity units twice, at the crate's -Og and at -O2,
# each linked into a static suite: OUT/HOST/engine_tests-Og(.exe) and
# OUT/HOST/engine_tests-O2(.exe). The engine, engine/text and the tests
# compile warning-free (-Werror). x86_64 is the build machine's own g++.
# Every object depends on this file too, so that changed flags rebuild.

gtest := /usr/src/googletest/googletest
cxx_x86_64 := g++
cxx_aarch64 := aarch64-linux-gnu-g++
cxx_i686 := i686-linux-gnu-g++
cxx_s390x := s390x-linux-gnu-g++
cxx_windows := x86_64-w64-mingw32-g++-posix
exe_windows := .exe

levels := Og O2
unity := $(sort $(wildcard engine/unity/*.cpp))
text := $(sort $(wildcard engine/text/*.cpp))
tests := $(sort $(wildcard engine/tests/*.cpp))

flags := -std=c++17 -g0 -MMD -MP
warnings := -Wall -Wextra -Werror
includes := -Iengine/include -Iengine/src -Iengine
gtest_includes := -isystem $(gtest)/include
this := $(lastword $(MAKEFILE_LIST))

.PHONY: all
.DELETE_ON_ERROR:
all:

# host_rules HOST: the objects and the two suites of one host.
define host_rules
$(1)_out := $(OUT)/$(1)
$(1)_gtest := $$($(1)_out)/gtest/gtest-all.o $$($(1)_out)/gtest/gtest_main.o
$(1)_text := $$(patsubst engine/%.cpp,$$($(1)_out)/%.o,$$(text))
$(1)_tests := $$(patsubst engine/%.cpp,$$($(1)_out)/%.o,$$(tests))

$$($(1)_out)/gtest/%.o: $(gtest)/src/%.cc $$(this)
	@mkdir -p $$(@D)
	$$(cxx_$(1)) $$(flags) -O1 $$(gtest_includes) -I$(gtest) -c $$< -o $$@

$$($(1)_out)/text/%.o: engine/text/%.cpp $$(this)
	@mkdir -p $$(@D)
	$$(cxx_$(1)) $$(flags) -O2 $$(warnings) $$(includes) -c $$< -o $$@

$$($(1)_out)/tests/%.o: engine/tests/%.cpp $$(this)
	@mkdir -p $$(@D)
	$$(cxx_$(1)) $$(flags) -O2 $$(warnings) $$(includes) $$(gtest_includes) \
		'-DVEXA_REPOSITORY="$(REPOSITORY)"' -c $$< -o $$@

$$(foreach level,$$(levels),$$(eval $$(call level_rules,$(1),$$(level))))
endef

# level_rules HOST LEVEL: the engine's unity units at -LEVEL and their suite.
define level_rules
$(1)_$(2)_engine := $$(patsubst engine/unity/%.cpp,$$($(1)_out)/engine-$(2)/%.o,$$(unity))
$(1)_$(2)_suite := $$($(1)_out)/engine_tests-$(2)$$(exe_$(1))

$$($(1)_out)/engine-$(2)/%.o: engine/unity/%.cpp $$(this)
	@mkdir -p $$(@D)
	$$(cxx_$(1)) $$(flags) -$(2) $$(warnings) $$(includes) -c $$< -o $$@

$$($(1)_$(2)_suite): $$($(1)_tests) $$($(1)_text) $$($(1)_$(2)_engine) $$($(1)_gtest)
	$$(cxx_$(1)) -static -pthread $$^ -o $$@

all: $$($(1)_$(2)_suite)
endef

$(foreach host,$(HOSTS),$(eval $(call host_rules,$(host))))

-include $(shell find $(OUT) -name '*.d' 2>/dev/null)
