# Writes CodeHashes.cpp: the hash of each of the builder's libraries (ARCHIVES), by the name of its folder.
foreach(archive ${ARCHIVES})
    string(REGEX REPLACE ".*libpack-(.*)\\.a" "\\1" folder ${archive})
    file(SHA256 ${archive} hash)
    string(APPEND rows "{\"${folder}\", \"${hash}\"},\n")
endforeach()
file(WRITE CodeHashes.cpp "#include \"Stages.h\"\npack::CodeHashes pack::codeHashes() { return {\n${rows}}; }\n")
