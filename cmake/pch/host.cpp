// The precompiled header host needs one source of its own.
