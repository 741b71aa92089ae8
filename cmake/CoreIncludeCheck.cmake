# Run by the test core_includes_no_widgets: no file of lanze_core includes a header of Qt Widgets or Qt
# Print Support, in any spelling (<QWidget>, <QtWidgets/QWidget>, <QtWidgets>). Qt's include root is on
# lanze_core's path through Qt Core, so such an include would compile; this catches it by name.
#   cmake -DSOURCES_FILE=... -DFORBIDDEN_DIRS=dir;dir -P CoreIncludeCheck.cmake
file(STRINGS "${SOURCES_FILE}" sources)
set(faults)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    foreach(dir IN LISTS FORBIDDEN_DIRS)
      get_filename_component(module "${dir}" NAME)
      if(header MATCHES "^${module}(/|$)" OR EXISTS "${dir}/${header}")
        list(APPEND faults "${source}: #include <${header}> (${module})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "lanze_core includes widgets or printing:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "no widget or printing header in the ${count} files of lanze_core")
