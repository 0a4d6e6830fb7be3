"""Pictures that always lie on one colour: what the picture's own translucency lets through is mixed in as it is
baked, so that the game copies the picture instead of blending it."""

from . import palette


def settle(image, backing, opacity):
    """Makes opaque, in place, the pixels that show the picture at its stated opacity, their colour mixed over
    `backing` (a colour code) as drawing them over it would, rounded down as the game's blending rounds. The thinner
    pixels, where an antialiased edge, a rounded corner or a shadow lets the picture's own surroundings through,
    stay as drawn."""
    under = palette.rgb(backing)
    # The alpha that a pixel wholly covered by a picture drawn at this opacity gets; a pixel a little thinner
    # is the picture's edge.
    full = round(255 * opacity)
    pixels = image.pixels
    for at in range(0, len(pixels), 4):
        alpha = pixels[at + 3]
        if alpha < full or alpha == 255:
            continue
        for channel in range(3):
            pixels[at + channel] = (alpha * pixels[at + channel] + (255 - alpha) * under[channel]) // 255
        pixels[at + 3] = 255
