// The start and end of the benchmark programs that make windows. Their
// main makes the toolkit offscreen (unless a platform is set) and reads the
// workbench's resources, runs the benchmarks, then lets the program release
// what it still holds and ends the toolkit before it returns: windows torn
// down by static destructors at exit would outlive the toolkit's own
// statics.
#pragma once

#include <string>

// Empty when main read the window resources; else what went wrong.
const std::string& WindowBenchResourceProblem();

// Defined by each program: releases the windows, sessions and engines it
// keeps between benchmarks. Called by main after the last benchmark.
void ReleaseWindowBench();
