# The Wayland desktops: whether the program runs on one.
target_sources(qlm_platform PRIVATE waylandsession.cpp waylandsession.h)

# The desktop's notifications, for what no window of the program's can bring
# to the user there (no tray, a main window that cannot come forward).
target_sources(qlm_platform PRIVATE notifications.h)
if(NOT WIN32)
  target_sources(qlm_platform PRIVATE notifications_dbus.cpp notifications_dbus.h)
endif()
