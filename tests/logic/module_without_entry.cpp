// A loadable library that lacks the network module's entry point: what a module of the
// contract before the interface version, whose entry point had another name, looks like to
// the loader.
extern "C" int ravelkit_network_module_v1() {
    return 0;
}
