#!/usr/bin/env python3
"""Bakes the pictures and atlases named by the catalogues under ART into PNG files under OUT.

    bake_art.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

Only what changed is baked again: every output keeps a hash of its inputs in OUT/.bake-art/stamps.json.
Pictures and frames are drawn in parallel. The same sources always give the same bytes.
A contact sheet of everything baked is written beside OUT as assets-sheet.png.
"""

import concurrent.futures
import hashlib
import json
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artlib import atlas, backing, catalogue, palette, png, render, sheet  # noqa: E402

STATE = ".bake-art"


def code_hash():
    digest = hashlib.sha256()
    here = Path(__file__).resolve().parent
    for path in [Path(__file__).resolve(), *sorted((here / "artlib").glob("*.py"))]:
        digest.update(path.read_bytes())
    return digest.hexdigest()


def write_atomically(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    temp = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    temp.write_bytes(data)
    os.replace(temp, path)


def bake_picture(row, art_dir, out_dir, cache_dir):
    image = png.decode(render.render(row, art_dir, cache_dir))
    # `over=COLOUR`: the picture always lies on the middle of that colour's gradient.
    if "over" in row.params:
        backing.settle(image, palette.colour(row.params["over"]), float(row.params.get("opacity", 1)))
    write_atomically(out_dir / row.path, png.encode(image))
    return row.path


def bake_frame(row, frame, art_dir, cache_dir, cached):
    """Renders one frame, or takes it from the frame cache; returns it decoded."""
    if cached.exists():
        data = cached.read_bytes()
    else:
        data = render.render(row, art_dir, cache_dir, frame)
        write_atomically(cached, data)
    image = png.decode(data)
    if (image.width, image.height) != (row.width, row.height):
        raise render.RenderError(f"{row.where}: frame {frame} came out {image.width}x{image.height}")
    return bytes(image.pixels)


def bake_atlas(name, frames, out_dir):
    """frames: {frame name: (width, height, pixels)}."""
    images = {key: png.Image(w, h, pixels) for key, (w, h, pixels) in frames.items()}
    texture, places = atlas.compose(images)
    texture_path = out_dir / (name + ".png")
    write_atomically(texture_path, png.encode(texture))
    write_atomically(out_dir / (name + ".plist"), atlas.plist(texture_path.name, places).encode())
    return name


def workers():
    return max(1, min(6, int(os.environ.get("MIRVO_BAKE_JOBS", os.cpu_count() or 1))))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    source, out_dir = Path(argv[1]).resolve(), Path(argv[2]).resolve()
    art_dir = source / "art"
    state_dir = out_dir / STATE
    cache_dir = state_dir / "cache"
    frame_dir = state_dir / "frames"
    started = time.monotonic()

    try:
        rows = catalogue.load(art_dir)
    except catalogue.CatalogueError as error:
        print(f"bake_art: {error}", file=sys.stderr)
        return 1

    code = code_hash()
    stamps_path = state_dir / "stamps.json"
    try:
        old = json.loads(stamps_path.read_text())
    except (OSError, ValueError):
        old = {}

    pictures = [row for row in rows if not row.atlas]
    atlases = {}
    for row in rows:
        if row.atlas:
            atlases.setdefault(row.atlas[:-len(".plist")], []).append(row)

    new, picture_jobs, atlas_jobs = {}, [], {}
    for row in pictures:
        fp = render.fingerprint(row, art_dir, code)
        new[row.path] = fp
        if old.get(row.path) != fp or not (out_dir / row.path).exists():
            picture_jobs.append(row)
    frame_keys = {}
    for name, members in sorted(atlases.items()):
        digest = hashlib.sha256()
        for row in members:
            for frame, frame_name in enumerate(row.frame_names(), 1):
                fp = render.fingerprint(row, art_dir, code, frame)
                frame_keys[(name, frame_name)] = (row, frame, fp)
                digest.update(f"{frame_name}\x00{fp}\x00".encode())
        key = name + ".plist"
        new[key] = digest.hexdigest()
        if old.get(key) != new[key] or not (out_dir / key).exists() or not (out_dir / (name + ".png")).exists():
            atlas_jobs[name] = [(frame_name, *frame_keys[(name, frame_name)])
                                for row in members for frame_name in row.frame_names()]

    try:
        with concurrent.futures.ProcessPoolExecutor(workers()) as pool:
            futures = [pool.submit(bake_picture, row, art_dir, out_dir, cache_dir) for row in picture_jobs]
            frame_futures = {
                name: {frame_name: (row, pool.submit(bake_frame, row, frame, art_dir, cache_dir,
                                                     frame_dir / f"{fp}.png"))
                       for frame_name, row, frame, fp in jobs}
                for name, jobs in atlas_jobs.items()}
            for future in futures:
                future.result()
            atlas_futures = []
            for name, frames in frame_futures.items():
                done = {frame_name: (row.width, row.height, future.result())
                        for frame_name, (row, future) in frames.items()}
                atlas_futures.append(pool.submit(bake_atlas, name, done, out_dir))
            for future in atlas_futures:
                future.result()
    except (render.RenderError, ValueError) as error:
        print(f"bake_art: {error}", file=sys.stderr)
        return 1

    for key in set(old) - set(new):
        for path in ([out_dir / key, out_dir / (key[:-len(".plist")] + ".png")] if key.endswith(".plist")
                     else [out_dir / key]):
            path.unlink(missing_ok=True)
    live = {f"{fp}.png" for _, _, fp in frame_keys.values()}
    if frame_dir.exists():
        for cached in frame_dir.iterdir():
            if cached.name not in live:
                cached.unlink()

    sheet_path = out_dir.parent / "assets-sheet.png"
    changed = bool(picture_jobs or atlas_jobs or set(old) - set(new))
    write_atomically(stamps_path, json.dumps(new, indent=1, sort_keys=True).encode())
    if changed or not sheet_path.exists():
        make_sheet(rows, out_dir, frame_dir, frame_keys, sheet_path)
    if changed:
        print(f"bake_art: baked {len(picture_jobs)} pictures and {len(atlas_jobs)} atlases "
              f"of {len(pictures)} and {len(atlases)} in {time.monotonic() - started:.1f} s")
    return 0


def make_sheet(rows, out_dir, frame_dir, frame_keys, sheet_path):
    pictures = [(row.path, (out_dir / row.path).read_bytes()) for row in rows if not row.atlas]
    animations = []
    for row in rows:
        if row.atlas:
            frames = []
            for frame_name in row.frame_names():
                _, _, fp = frame_keys[(row.atlas[:-len(".plist")], frame_name)]
                frames.append((frame_dir / f"{fp}.png").read_bytes())
            animations.append((f"{Path(row.atlas).stem}: {row.path.split(':', 1)[1]}", frames))
    svg, (width, height) = sheet.build(pictures, animations)
    try:
        write_atomically(sheet_path, render.rasterise(svg, width, height, "contact sheet"))
    except render.RenderError as error:
        print(f"bake_art: no contact sheet: {error}", file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
