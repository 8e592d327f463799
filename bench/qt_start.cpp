// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt Core program that only starts and ends: the floor a terminal run of the reminder
// stands on.
#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    return 0;
}
