// Not an item: a statement.
let meters = Meters(1.5);
