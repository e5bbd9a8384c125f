# vantrel_sources(VARIABLE [FOLDER...]): every .cpp below the folders, by default below the current one.
function(vantrel_sources variable)
    set(folders ${ARGN})
    if(NOT folders)
        set(folders .)
    endif()
    list(TRANSFORM folders APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folders})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# vantrel_layer(NAME [USES layer...] [LIBRARIES library...]): the current folder as one layer of libvantrel.so.
# A layer sees its own headers and those of the layers it uses, so a wrong include fails to compile.
function(vantrel_layer name)
    cmake_parse_arguments(ARG "" "" "USES;LIBRARIES" ${ARGN})
    vantrel_sources(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_LIBRARIES})
    set_property(GLOBAL APPEND PROPERTY VANTREL_LAYERS ${name})
endfunction()
