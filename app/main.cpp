#include "app/CZarvexApp.h"

// The one application object, constructed before main runs.
CZarvexApp theApp;

int main(int argc, char** argv)
{
    return theApp.WinMain(argc, argv);
}
