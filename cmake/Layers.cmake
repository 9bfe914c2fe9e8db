# Game and sdk code reach the platform libraries only through the engine. For their targets a
# folder of stand-in headers comes first on the include path: each one is an #error, so
# including SDL, GL, Bullet, SQLite, libcurl or pugixml there, directly or through an engine
# header that exposes them, fails to compile with a message naming the header.
function(hauler_above_platform target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/forbidden)
endfunction()
