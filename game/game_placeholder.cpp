// Game sources are added per folder.
