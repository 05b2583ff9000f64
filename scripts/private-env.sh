#!/usr/bin/env bash
# Source it, then: private_env DIR. Gives the caller and everything it starts
# a home, caches, settings, a runtime directory and a temporary directory of
# their own under DIR (in the build folder), emptied first: nothing the
# programs write (lintian's temporary files, Qt's runtime directory, the
# window manager's log, the accessibility bus, dconf, fontconfig's cache)
# lands outside it, and no setting of the user's reaches them.
#
# The locale is C.UTF-8 whatever the caller's (none at all in a minimal root
# or a container): the program needs none, but the tools that read its
# window titles (xdotool) decode them by it, and a test's answer must not
# depend on the caller's language.
private_env() {
    local dir
    dir=$(mkdir -p "$1" && cd "$1" && pwd) || return 1
    rm -rf "${dir:?}"/{home,cache,config,data,state,runtime,tmp}
    mkdir -p "$dir"/{home,cache,config,data,state,runtime,tmp}
    chmod 700 "$dir/runtime" # Qt and Wayland want a private runtime directory
    export HOME=$dir/home XDG_CACHE_HOME=$dir/cache XDG_CONFIG_HOME=$dir/config \
        XDG_DATA_HOME=$dir/data XDG_STATE_HOME=$dir/state XDG_RUNTIME_DIR=$dir/runtime \
        TMPDIR=$dir/tmp
    export LC_ALL=C.UTF-8
    unset LANGUAGE
    unset RESOURCE_NAME # would rename the window's class instance
}
