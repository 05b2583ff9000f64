#!/usr/bin/env bash
# Source it, then: private_env DIR. Gives the test and everything it starts
# a home, caches, settings, a runtime directory and a temporary directory of
# their own under DIR (in the build folder), emptied first: nothing the
# programs write (lintian's temporary files, Qt's runtime directory, the
# window manager's cache, fontconfig's cache) lands outside it, and no
# setting of the user's reaches them.
private_env() {
    local dir
    dir=$(mkdir -p "$1" && cd "$1" && pwd) || return 1
    rm -rf "${dir:?}"/{home,cache,config,data,state,runtime,tmp}
    mkdir -p "$dir"/{home,cache,config,data,state,runtime,tmp}
    chmod 700 "$dir/runtime" # Qt and Wayland want a private runtime directory
    export HOME=$dir/home XDG_CACHE_HOME=$dir/cache XDG_CONFIG_HOME=$dir/config \
        XDG_DATA_HOME=$dir/data XDG_STATE_HOME=$dir/state XDG_RUNTIME_DIR=$dir/runtime \
        TMPDIR=$dir/tmp
    unset RESOURCE_NAME # would rename the window's class instance
}
