// Nothing of its own: the library it belongs to only precompiles the headers that every other
// target of the build then reuses.
