// take(x): the value of x, leaving x value-initialized (a null pointer, a
// zero), as a move leaves its source.
#pragma once

namespace vexa {

template <class T>
T take(T& value) {
    T taken = value;
    value = T();
    return taken;
}

}  // namespace vexa
