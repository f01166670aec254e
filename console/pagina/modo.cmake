# The page as the linker wrote it takes the builder's umask: make it readable by all.
file(CHMOD "${ARQUIVO}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
