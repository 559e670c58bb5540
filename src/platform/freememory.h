#pragma once

// Memory the program frees goes back to the system, rather than staying with
// the C library for reuse: after a chart run that would be tens of megabytes
// a screen, held for the hours the program then waits in the tray.

// From now on, every block of a megabyte or more is given back the moment it
// is freed, whichever thread freed it. (The C library otherwise learns from
// the large blocks freed to keep the next ones of their size, and keeps those
// of worker threads out of reach of ReturnFreedMemory.) Once, at the start.
void ReturnLargeBlocksAtOnce();

// Gives back what is free now among the smaller blocks.
void ReturnFreedMemory();
