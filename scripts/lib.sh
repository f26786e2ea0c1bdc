# Shared set-up for scripts/run, scripts/test and scripts/bench. Sourced, not run.
set -euo pipefail

MOVRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$MOVRA_ROOT"
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
JOBS=${JOBS:-$(nproc)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of scripts/packages.txt that are not installed yet.
install_packages() {
  local wanted missing=()
  wanted=$(grep -vE '^\s*(#|$)' "$MOVRA_ROOT/scripts/packages.txt")
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# configure_fuzz: configures the libFuzzer tree (clang, sanitizers, the core alone).
configure_fuzz() {
  CC=clang CXX=clang++ cmake -S "$MOVRA_ROOT" -B "$MOVRA_ROOT/build-fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DMOVRA_FUZZ=ON -DMOVRA_GUI=OFF -DMOVRA_TESTS=OFF -DMOVRA_BENCH=OFF
}

# configure_fuzz_gui: the libFuzzer tree of the harnesses that need Qt (target fuzz_gui).
configure_fuzz_gui() {
  CC=clang CXX=clang++ cmake -S "$MOVRA_ROOT" -B "$MOVRA_ROOT/build-fuzz-gui" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DMOVRA_FUZZ=ON -DMOVRA_GUI=ON -DMOVRA_TESTS=OFF -DMOVRA_BENCH=OFF
}

# fuzz_smoke: builds the shared position library and one harness of the libFuzzer tree, so
# that the clang build cannot break unnoticed between runs of scripts/fuzz.
fuzz_smoke() {
  configure_fuzz
  cmake --build "$MOVRA_ROOT/build-fuzz" -j "$JOBS" --target Posnar fuzz_posformat_posfile
}

# configure_build DIR [cmake options...]: configures (once) and builds a tree.
configure_build() {
  local dir=$1; shift
  cmake -S "$MOVRA_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
}

# stage NAME COMMAND...: runs one stage of a script and remembers how long it took;
# print_stages (run on exit) lists them, so a slow or failing stage is plain to see.
STAGE_NAMES=()
STAGE_TIMES=()
STAGE_START=0
stage() {
  local name=$1; shift
  echo "== $name"
  STAGE_NAMES+=("$name")
  STAGE_START=$SECONDS
  "$@"
  STAGE_TIMES+=("$((SECONDS - STAGE_START))")
}
print_stages() {
  local status=$? i
  echo
  echo "Stage times (seconds):"
  for i in "${!STAGE_NAMES[@]}"; do
    local t=${STAGE_TIMES[$i]:-"$((SECONDS - STAGE_START)) (failed)"}
    printf '  %-20s %s\n' "${STAGE_NAMES[$i]}" "$t"
  done
  printf '  %-20s %s\n' "total" "$SECONDS"
  return $status
}

# The C++ sources as clang-format would write them; names each file that differs.
check_format() {
  (cd "$MOVRA_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
}

release_build() {
  configure_build "$MOVRA_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DMOVRA_TESTS=OFF -DMOVRA_BENCH=OFF
}
