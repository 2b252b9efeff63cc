# velvane_add_room(<target> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# One folder of the code: a static library named after it, with the folder's sources. Its link
# list is its door: what it may use, and all that its users get through it.
function(velvane_add_room target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  velvane_set_warnings(${target})
endfunction()
