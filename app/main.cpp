// The program's entry: the window on this thread, the application on the program thread.
#include "app/application.h"
#include "platform/window/window.h"

int main(int argc, char** argv) { return RunWithWindow(RunApplication, argc, argv); }
