# jolvex_wayland_protocols(target xml...): generates each protocol's client header
# (<name>-client.h) and code with wayland-scanner, and adds them to the target.
function(jolvex_wayland_protocols target)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols")
  file(MAKE_DIRECTORY "${out}")
  foreach(xml IN LISTS ARGN)
    get_filename_component(name "${xml}" NAME_WE)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${xml}")
    add_custom_command(
      OUTPUT "${out}/${name}-client.h" "${out}/${name}-protocol.c"
      COMMAND "${WAYLAND_SCANNER}" -s client-header "${source}" "${out}/${name}-client.h"
      COMMAND "${WAYLAND_SCANNER}" -s private-code "${source}" "${out}/${name}-protocol.c"
      DEPENDS "${source}"
      VERBATIM)
    target_sources(${target} PRIVATE "${out}/${name}-client.h" "${out}/${name}-protocol.c")
  endforeach()
  target_include_directories(${target} PRIVATE "${out}")
endfunction()
