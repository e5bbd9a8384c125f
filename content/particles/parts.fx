// Layers that many effects share. docs/effects.md explains the words.

part flash
    glow add life=0.25 size=120 grow=0.5,1,1.1 fade=0.9,0.5,0 colour=fff2c0

// Circles on the ground are three quarters as high as they are wide, like the tiles.
part ripple
    wave life=0.6 size=200 stretch=1,0.75 grow=0.15,0.65,0.9,1 fade=1,0.9,0.5,0

part ground_mark
    sigil life=1 size=150 stretch=1,0.75 swirl=70 grow=0.6,1,1,1,1 fade=0,1,1,0.8,0

part sparks
    streak align count=14 life=0.45 aim=0~360 speed=160~380 drag=3 gravity=200 size=16~30 grow=1,0.9,0.3 colour=ffffd0,ffc030,ff7010

part twinkles
    star life=0.8 size=12~24 spin=-90~90 grow=0,1,0.7,0

part debris
    shard count=12 life=0.8 aim=-55~55 speed=150~310 gravity=620 size=6~14 angle=0~360 spin=-500~500 fade=1,1,1,1,0 colour=6a625a

part fireball
    puff count=12 disc=22,16 life=0.6 aim=0~360 speed=30~150 drag=4 gravity=-150 size=44~70 angle=0~360 spin=-70~70 grow=0.35,0.95,1.1,1 fade=1,1,1,0.7,0 colour=fffbd0,ffd23c,ff8418,c8401a,4a3430

// The heat inside a fireball
part heat
    glow add life=0.55 speed=30 size=130 grow=0.6,1,0.9 fade=0.5,0.9,0.7,0 colour=ffb030,ff6010

part smoke
    puff count=8 disc=26,18 delay=0.15 life=1.1 aim=-70~70 speed=30~90 drag=2 gravity=-60 size=44~68 angle=0~360 spin=-40~40 grow=0.5,1,1.2,1.35 fade=0,0.85,0.7,0.35,0 colour=48423e,7a7672

part dust_ring
    puff out ring=26,19 orbit=4 arms=12 life=0.8 speed=110~170 drag=3.5 size=26~40 angle=0~360 grow=0.5,1.1,1.3 fade=0.8,0.6,0 colour=d8c8a8

part scorch
    mist life=1.1 size=170 stretch=1,0.75 grow=0.5,1,1,1,1,1 fade=0.7,0.7,0.5,0 colour=201814

part explosion
    smoke at=0,26
    debris at=0,14
    fireball at=0,22
    heat at=0,22
    sparks at=0,22
    flash at=0,24 size=190

part lightning
    bolt frames=2,2 life=0.2 size=50 stretch=0.6,1 fade=1,1,0 colour=ffffff,70d0ff
