/*
 * Hands the arguments and both standard streams to RunTool and exits with the status it returns.
 */
#include <cstdio>

#include "tool/run_tool.h"

int main(int argc, char** argv) { return RunTool(argc, argv, stdout, stderr); }
