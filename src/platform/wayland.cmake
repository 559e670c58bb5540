# The Wayland desktops: whether the program runs on one.
target_sources(qlm_platform PRIVATE waylandsession.cpp waylandsession.h)
