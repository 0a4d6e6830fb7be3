/*
 * Passes the command line to runDesktop, whose result becomes the exit code.
 */
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    return mirvo::desktop::runDesktop(argc, argv);
}
