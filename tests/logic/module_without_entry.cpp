// A loadable library that lacks the network module's entry point: what a module built for
// another version of the program looks like to the loader.
extern "C" int ravelkit_network_module_v0() {
    return 0;
}
