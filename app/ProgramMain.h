#pragma once

class CZarvexApp;

// The whole run of a program built on CZarvexApp: the process's memory set-up, then the
// application's life. The shipped program and the reporting one the tests drive start alike.
int RunZarvex(CZarvexApp& app, int argc, char** argv);
