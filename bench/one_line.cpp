// The floor for one `kolvaron-cli` call: a plain C++ program (the same compiler and flags) that
// prints one line and ends, with nothing to load but the C library: no program that answers on
// its output starts faster. The tool's start, its reading of the regional settings and one
// calculation are measured against it (bench/cli-start.sh).
#include <cstdio>

int main() {
    std::fputs("Mischung: 12 %\n", stdout);
    return 0;
}
