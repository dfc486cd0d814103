// The floor for one `kolvaron-cli` call: a plain C++ program (the same compiler, flags and C++
// runtime) that prints one line with the standard library's streams and ends. Starting any such
// program costs this much; the tool's start, its reading of the regional settings and one
// calculation are measured against it.
#include <iostream>

int main() {
    std::cout << "Mischung: 12 %\n";
    return 0;
}
