// A module that imports a function from a library of its own (module_import.cpp): the
// loader's test puts that library only in the current folder, where no library of the
// program's may be taken from.
#if defined(_WIN32)
#define TEST_MODULE_IMPORT __declspec(dllimport)
#define TEST_MODULE_EXPORT __declspec(dllexport)
#else
#define TEST_MODULE_IMPORT
#define TEST_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TEST_MODULE_IMPORT int module_import_answer();

extern "C" TEST_MODULE_EXPORT int module_with_import_answer() {
    return module_import_answer();
}
