// A module of our own for the late-library tests: one function, as a factory would be.
extern "C" __attribute__((visibility("default"))) int LateLibrarySampleAnswer() {
    return 42;
}
