#pragma once

// Hands memory the program has freed back to the system. The C library keeps
// freed blocks for reuse, and after a chart run that can be tens of
// megabytes a screen; a program that waits in the tray for hours should not
// hold them. Does nothing where the C library offers no way to do it.
void ReturnFreedMemory();
