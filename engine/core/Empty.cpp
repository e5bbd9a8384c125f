// Placeholder so that the target has a source; delete with the first real file in this folder.
