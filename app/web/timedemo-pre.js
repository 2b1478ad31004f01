// Before the module is compiled: all of it at once, optimised, the way the
// native timedemo's code is compiled ahead of its clock. Left to itself, V8
// compiles a function only when it is first called, first quickly and then
// again optimised in the background, and that compiling falls inside the
// timed play (on one core, half of it).
require("v8").setFlagsFromString("--no-liftoff");
require("v8").setFlagsFromString("--no-wasm-lazy-compilation");
