// The main of every benchmark that needs no arguments of its own. It lives in an object file of
// its own, so a benchmark with its own main (which calls RunBenchmarks) does not pull it in.
#include "BenchSupport.h"

int main(int argc, char** argv) {
    return BenchSupport::RunBenchmarks(argc, argv);
}
