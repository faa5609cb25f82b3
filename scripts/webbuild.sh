#!/usr/bin/env bash
# Generates the web build's outputs that public/ ships (filled in with the asset work).
set -euo pipefail
