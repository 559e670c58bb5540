/*
 * Gives a large image memory that the system fills in one go. On Linux, NewLargeImage maps
 * anonymous, prefilled memory and hands it to a QImage whose cleanup unmaps it; if that fails it
 * falls back to an ordinary QImage. TakeMemory asks the kernel to fill the whole pages of existing
 * memory now.
 */
#include "largeimage.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_LINUX)
// Carries what munmap needs to Unmap, which deletes it.
struct Mapping
{
    void *address;
    size_t length;
};

void Unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}
#endif

} // namespace

QImage NewLargeImage(QSize size, QImage::Format format)
{
#if defined(Q_OS_LINUX)
    if (!size.isEmpty()) {
        // Rows padded to four bytes: width 3 at 24 bits gives (72+31)/32*4 = 12.
        const qsizetype bytesPerLine =
            ((qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32) * 4;
        const size_t length = size_t(bytesPerLine) * size_t(size.height());
        void *address =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (address != MAP_FAILED) {
            auto *mapping = new Mapping{address, length};
            QImage image(static_cast<uchar *>(address), size.width(), size.height(), bytesPerLine, format, &Unmap,
                         mapping);
            if (!image.isNull())
                return image;
            // A null image took no ownership, so its cleanup must be run here.
            Unmap(mapping);
        }
    }
#endif
    return QImage(size, format);
}

void TakeMemoryOf(const QImage &image)
{
    if (!image.isNull())
        TakeMemory(image.constBits(), image.sizeInBytes());
}

void TakeMemory(const void *address, qsizetype length)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // Whole pages inside the memory only: the call works on pages.
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    // Begin rounds up and end rounds down: with 4096-byte pages, address 5000 and length 10000
    // give 8192 to 12288, one page.
    const quintptr begin = (quintptr(address) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(address) + quintptr(length)) & ~(page - 1);
    if (!address || length <= 0 || end <= begin)
        return;
    // A kernel without it (before 5.14) says so, and the pages are then
    // taken as they are written.
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(address);
    Q_UNUSED(length);
#endif
}
