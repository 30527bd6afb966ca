# Shared by the set-up scripts: installs the build's packages on a Debian machine when any is missing.
build_packages=(cmake ninja-build g++ pkg-config libgtest-dev libtiff-dev libbenchmark-dev)

ensure_build_deps() {
  local missing=()
  local package
  for package in "${build_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Compiling the template instantiations takes memory: cap the jobs by cores.
jobs_for_build() {
  nproc
}
