// Writes the system's decimal and grouping separators as "<decimal>|<group>" in UTF-8, for the
// test that runs it under different locale variables.
#include <QCoreApplication>
#include <cstdio>

#include "RegionalFormat.hpp"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kolvaron::NumberFormat format = kolvaron::SystemNumberFormat();
    std::printf("%s|%s", format.decimalSeparator.c_str(), format.groupSeparator.c_str());
    return 0;
}
