# rurozi_subsystem(NAME SOURCES ... DEPENDS ...)
# One static library per subsystem. Each one defines
#   void registerSchema_<NAME>(db::SchemaRegistry&) and
#   void registerWindows_<NAME>(platform::Windows&)
# which the generated start-up list calls (src/app).
set_property(GLOBAL PROPERTY RUROZI_SUBSYSTEMS "")
function(rurozi_subsystem name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # Its private headers (<name>/private/*_p.h) refuse any other includer.
  string(TOUPPER "${name}" upper)
  target_compile_definitions(${name} PRIVATE RUROZI_BUILDING_${upper})
  target_link_libraries(${name} PUBLIC core ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY RUROZI_SUBSYSTEMS ${name})
endfunction()
