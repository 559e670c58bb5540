# The Wayland desktops: whether the program runs on one.
target_sources(qlm_platform PRIVATE waylandsession.cpp waylandsession.h)

# The desktop's notifications, for what no window of the program's can bring
# to the user there (no tray, a main window that cannot come forward).
target_sources(qlm_platform PRIVATE notifications.h)
if(NOT WIN32)
  target_sources(qlm_platform PRIVATE notifications_dbus.cpp notifications_dbus.h)
endif()

# The idle time from the compositor (ext-idle-notify-v1, org_kde_kwin_idle)
# and whether another program's window fills the screen, from the window
# list wlroots desktops give their task bars
# (zwlr_foreign_toplevel_manager_v1; the protocol's description is kept in
# protocols/, as no Debian package ships it), bound through Qt's Wayland
# client module. Its library costs a program waiting in the tray on X11
# about 0.5 MB resident even unused (bench/README.md): the monitors are
# built apart (qlm_wayland, which the Wayland tests' probes link directly),
# and the plug-in quellmor_wayland that holds them goes into the plugins
# folder beside the executable, loaded only natively on Wayland
# (wayland_lazy.cpp). Built without them where Qt's Wayland development
# files (qt6-wayland-dev) or the protocols (wayland-protocols,
# plasma-wayland-protocols) are missing, and on Windows: there are no
# compositor monitors then.
target_sources(qlm_platform PRIVATE
  fullscreen_wayland.h idle_wayland.h
  wayland_lazy.cpp waylandplugin.h
)
if(NOT WIN32)
  # wayland-scanner's protocol tables are C.
  enable_language(C)
  find_package(Qt6 QUIET COMPONENTS WaylandClient)
  find_package(PlasmaWaylandProtocols QUIET)
  find_package(PkgConfig REQUIRED)
  pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
  set(ext_idle ${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml)
  set(kde_idle ${PLASMA_WAYLAND_PROTOCOLS_DIR}/idle.xml)
  if(Qt6WaylandClient_FOUND AND TARGET Wayland::Scanner AND EXISTS "${ext_idle}" AND EXISTS "${kde_idle}")
    add_library(qlm_wayland STATIC
      fullscreen_wayland.cpp fullscreen_wayland.h
      idle_wayland.cpp idle_wayland.h
    )
    qlm_layer(qlm_wayland platform)
    qt6_generate_wayland_protocol_client_sources(qlm_wayland FILES
      ${ext_idle} ${kde_idle}
      ${CMAKE_CURRENT_SOURCE_DIR}/protocols/wlr-foreign-toplevel-management-unstable-v1.xml)
    target_include_directories(qlm_wayland PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(qlm_wayland PUBLIC Qt6::Gui PRIVATE Qt6::GuiPrivate Qt6::WaylandClient)
    qlm_program_plugin(quellmor_wayland qlm_wayland waylandplugin.cpp waylandplugin.h)
    target_compile_definitions(qlm_platform PRIVATE QUELLMOR_WAYLAND_PLUGIN)
  else()
    message(STATUS "Wayland idle time and window list: not built (needs qt6-wayland-dev, wayland-protocols, plasma-wayland-protocols)")
  endif()
endif()
