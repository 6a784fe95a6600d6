# Shared by the build scripts: compiler cache settings that let precompiled headers be cached.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# As many jobs as there are processors to use; JOBS=<n> sets fewer on a shared machine.
JOBS="${JOBS:-$(nproc)}"
