# Debian packages the project needs, by purpose. Sourced by the scripts in tools/.

# Building the project and its tests and benchmarks.
VELVANE_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev
)

# The fuzz targets and the clang sanitizer runtimes.
VELVANE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs whichever of the given packages are missing; nothing when all are present.
velvane_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
