#include "app/CZarvexApp.h"
#include "app/ProgramMain.h"

// The one application object, constructed before main runs.
CZarvexApp theApp;

int main(int argc, char** argv)
{
    return RunZarvex(theApp, argc, argv);
}
