# shellcheck shell=bash
# What ./run and ./check have in common: installing packages and building. Both source it from the project's root.

# install_packages run|check
install_packages() {
    local last='$' package missing=() sudo=()
    [ "$1" = check ] || last='/^\[check\]/'
    for package in $(sed -n "1,${last}p" tools/packages.txt | grep -v '^[#[]'); do
        dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    if ! command -v apt-get >/dev/null; then
        echo "This is not a Debian system. Trying to build anyway; tools/packages.txt lists what is needed." >&2
        return 0
    fi
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Installing needs root, and there is no sudo here. As root, run:" >&2
            echo "    apt-get install ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build FOLDER TARGET [CMAKE OPTION...]
build() {
    local folder=$1 target=$2
    shift 2
    if [ $# -gt 0 ] || [ ! -f "$folder/build.ninja" ]; then
        cmake -S . -B "$folder" -G Ninja --log-level=WARNING "$@"
    fi
    cmake --build "$folder" --target "$target" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}
