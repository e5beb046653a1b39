# Shared set-up of ./run and ./test: install what is missing, then configure and build.
# Sourced, not run.

tavrix_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the given Debian packages that are not installed yet. Not root: prints the command and stops.
tavrix_install() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update && apt-get install -y --no-install-recommends "${missing[@]}" || exit 1
  fi
}

tavrix_build_packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl1-mesa-dev)
tavrix_build_packages+=(libebur128-dev libsndfile1-dev)  # the wavegain adapter
# The real tools the command lines run, and what the adapters hand their work to (also what the
# Debian package of `cpack -G DEB` depends on, besides the libraries).
tavrix_tool_packages=(lame flac wavpack twolame musepack-tools faad libdca-utils sox vorbis-tools ffmpeg)
tavrix_tool_packages+=(opus-tools)  # Opus results (opusenc) and sources (opusdec)
tavrix_build_packages+=(libtag1-dev)  # the tag and tg adapters are built on TagLib
# What only the tests need.
tavrix_test_packages=(python3-mutagen)  # the tag tests write and read tags with an independent library
tavrix_test_packages+=(parallel)  # GNU parallel, a peer in bench/run-benchmarks
tavrix_tool_packages+=(libjmac-java default-jre-headless)  # APE encoding through the mac adapter
tavrix_test_packages+=(xvfb xauth fonts-liberation)  # the window's screenshot test under Xvfb, and its narrow face
# The install test: the desktop entry's and metadata's validators, the manual page reader, and
# dpkg-shlibdeps for the Debian package.
tavrix_test_packages+=(desktop-file-utils appstream man-db dpkg-dev)
tavrix_fuzz_packages=(clang libclang-rt-14-dev)

# Configures (once) and builds one build folder: tavrix_build FOLDER [cmake options...]
tavrix_build() {
  local folder=$1
  shift
  if [[ ! -f "$folder/CMakeCache.txt" ]]; then
    cmake -S "$tavrix_root" -B "$folder" "$@" || exit 1
  fi
  cmake --build "$folder" -j"$(nproc)" || exit 1
}
