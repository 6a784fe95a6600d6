// The target that compiles the precompiled Qt header; every Qt target reuses what it makes.
