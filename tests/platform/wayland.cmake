# The desktop's notifications, against a stand-in server on a private bus.
if(NOT WIN32)
  add_executable(tst_notifications_dbus tst_notifications_dbus.cpp)
  target_link_libraries(tst_notifications_dbus PRIVATE Qt6::Test qlm_testsupport qlm_platform)
  qlm_add_tool_test(tst_notifications_dbus NEEDS dbus-run-session
                    COMMAND dbus-run-session -- $<TARGET_FILE:tst_notifications_dbus>)
  set_tests_properties(tst_notifications_dbus PROPERTIES TIMEOUT 60)
endif()
