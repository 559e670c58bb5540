#pragma once

#include <QImage>
#include <QSize>

// A new image for a whole screen, its memory taken from the system in one
// go rather than a page at a time as it is first written: for a full-screen
// picture several times faster, which counts where the user waits for it.
// The memory goes back to the system with the last copy of the image. Falls
// back to an ordinary image where the system offers no such thing. Its
// pixels are not set.
QImage NewLargeImage(QSize size, QImage::Format format);

// Takes the memory under a large picture from the system now, in one go, as
// NewLargeImage() does for its own; for a picture made elsewhere (a
// window's drawing surface) that is about to be written whole. Changes none
// of its pixels. Does nothing where the system offers no such thing.
void TakeMemoryOf(const QImage &image);
// The same for memory given by its place and length.
void TakeMemory(const void *address, qsizetype length);
